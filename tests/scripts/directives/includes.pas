// Include files are found beside the macro; an include-once file is read once.
{$I 'shared.inc'}
{$INCLUDE 'shared.inc'}
{$INCLUDE_ONCE 'once.inc'}
{$INCLUDE_ONCE 'once.inc'}
PrintLn(Twice(21));
{$I 'sub/nested.inc'}
