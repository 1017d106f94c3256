// Include items stand for values of the place they are written at.
PrintLn({$I %LINE%});
PrintLn({$I %LINENUM%} + 1);
PrintLn({$I %FILE%} + ' ' + {$I %FUNCTION%});
procedure Show;
begin
  PrintLn({$I %FUNCTION%});
end;
Show;
PrintLn(Length({$I %DATE%}) = 10);
PrintLn(Length({$I %TIME%}) = 8);
PrintLn({$I %TIMESTAMP%} > 1700000000);
