unit Interfaced;

interface

procedure Early; forward;
procedure WithBody;
begin
end;

implementation

procedure Early;
begin
end;

end.
