// An ELSE without a group is reported and compiling goes on.
{$ELSE}PrintLn('compiles on');
