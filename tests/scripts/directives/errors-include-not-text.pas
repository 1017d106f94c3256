// An include file that is not UTF-8 is reported with its name.
{$I 'latin1.inc'}
