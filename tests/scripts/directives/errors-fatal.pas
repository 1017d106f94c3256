// FATAL ends the compilation with its text.
{$FATAL 'stop here'}PrintLn(1);
