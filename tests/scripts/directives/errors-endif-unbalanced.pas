// An ENDIF without a group ends the compilation.
{$ENDIF}
