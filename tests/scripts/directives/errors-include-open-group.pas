// A group left open in an included file is reported there.
{$I 'opens.inc'}PrintLn(2);
