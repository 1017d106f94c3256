// Conditional compilation: symbols, nested groups, ELSE branches and {$IF} expressions.
{$DEFINE Feature}
{$IFDEF Feature}PrintLn('feature on');{$ELSE}PrintLn('feature off');{$ENDIF}
{$IFDEF feature}PrintLn('names ignore case');{$ENDIF}
{$IFNDEF Feature}PrintLn('wrong');{$ENDIF}
{$UNDEF Feature}
{$IFDEF Feature}
  PrintLn('wrong');
  {$IFDEF ORVALENE} skipped as a whole {$ELSE} this too {$ENDIF}
  {$NOSUCHDIRECTIVE is not reported here}
{$ELSE}
  PrintLn('feature off now');
{$ENDIF}
{$IFDEF ORVALENE}PrintLn('ORVALENE is always defined');{$ENDIF}
{$IFNDEF Missing}{$IFDEF ORVALENE}PrintLn('nested');{$ENDIF}{$ENDIF}
const Limit = 10;
{$IF Defined('ORVALENE') and not Declared('Nothing')}PrintLn('if: defined, not declared');{$ENDIF}
{$IF Declared('Limit') and (Limit > 5)}PrintLn('if: declared constant');{$ELSE}PrintLn('wrong');{$ENDIF}
{$IF Declared('PrintLn') and Declared('System.TObject')}PrintLn('if: routines and dotted names');{$ENDIF}
{$REGION 'folded'}PrintLn('regions change nothing');{$ENDREGION}
