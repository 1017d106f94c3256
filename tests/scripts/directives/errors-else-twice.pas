// A second ELSE in one group ends the compilation.
{$IFDEF ORVALENE}{$ELSE}{$ELSE}{$ENDIF}
