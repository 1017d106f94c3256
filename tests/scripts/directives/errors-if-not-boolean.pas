// The expression of IF must be a Boolean constant.
{$IF 1}{$ENDIF}
