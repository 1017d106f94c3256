PrintLn('Hello, page!');
Print('no line break');
