unit DefinesSeen;

interface

procedure Report;

implementation

procedure Report;
begin
{$IFDEF FromMain}
  PrintLn('the unit sees what the main text defined before it');
{$ELSE}
  PrintLn('the unit does not see it');
{$ENDIF}
end;

{$DEFINE FromUnit}

end.
