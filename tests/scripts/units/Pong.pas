unit Pong;

interface

uses Ping;

function Answer: String;

implementation

function Answer: String;
begin
  Result := 'pong to ' + Name;
end;

end.
