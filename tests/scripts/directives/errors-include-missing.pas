// An include file that is nowhere to be found.
{$I 'missing.inc'}
