// Nothing filters here.
{$F 'shared.inc'}
