// A symbol the main text defines is defined in the units it uses afterwards; a unit's own
// definitions stay in the unit.
{$DEFINE FromMain}
uses DefinesSeen;
Report;
{$IFDEF FromUnit}PrintLn('wrong');{$ELSE}PrintLn('the unit''s symbol stays there');{$ENDIF}
