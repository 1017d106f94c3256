unit Ping;

interface

const Name = 'ping';

function Serve: String;

implementation

uses Pong;

function Serve: String;
begin
  Result := Name + ' ' + Answer;
end;

end.
