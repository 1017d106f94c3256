PrintLn('a');
implementation
