// A group cannot be closed from an included file.
{$IFDEF ORVALENE}{$I 'endif.inc'}
