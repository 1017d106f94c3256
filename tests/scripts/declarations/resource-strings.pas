// A resource string is a constant string; after a program header one section may hold several.
program Strings;
resourcestring
  Greeting = 'Hello';
  Target = 'page';
PrintLn(Greeting + ', ' + Target);
resourcestring Joined = 'a' + 'b';
PrintLn(Joined);
