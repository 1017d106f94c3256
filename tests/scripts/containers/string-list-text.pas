// The views of a string list: text with its line breaks, comma text, names and values, objects.
var list := TStringList.Create;
list.Text := 'one'#13#10'two'#13#13#10'three'#10;
PrintLn(list.Count, ': ', list.CommaText);
PrintLn(list.Text = 'one'#13#10'two'#13#10#13#10'three'#13#10);

// Comma text quotes strings holding blanks, quotes or the delimiter, and reads them back.
list.Clear;
list.Add('a b');
list.Add('c');
list.Add('say "hi"');
list.Add('');
list.Add('x,y');
PrintLn(list.CommaText);
list.CommaText := 'x, "y,z" ,'#9'w v,';
PrintLn(list.Count);
for var s in list.Text.Split(#13#10) do PrintLn('[', s, ']');
list.CommaText := '"he said ""no"""';
PrintLn(list[0]);
list.Clear;
list.Add('');
PrintLn(list.CommaText);

// Names and values.
list.Text := 'k=v'#13#10'plain'#13#10'Key2=a=b';
PrintLn(list.Names[0], '|', list.Names[1], '|', list.Names[2]);
PrintLn(list.Values['k'], '|', list.Values['KEY2'], '|', list.Values['none']);
PrintLn(list.ValueFromIndex[2], '|', list.ValueFromIndex[1]);
PrintLn(list.IndexOfName('key2'), ' ', list.IndexOfName('plain'));
list.Values['k'] := 'w';
list.Values['new'] := '1';
list.Values['plain'] := '';
list.ValueFromIndex[2] := 'c';
list.ValueFromIndex[1] := 'whole';
PrintLn(list.CommaText);
list.Values['new'] := '';
PrintLn(list.CommaText);

// Objects travel with their strings.
var a := TObject.Create;
var b := TObject.Create;
list.Clear;
list.AddObject('first', a);
list.Add('second');
list.InsertObject(0, 'zero', b);
PrintLn(list.IndexOfObject(a), ' ', list.IndexOfObject(b), ' ', list.IndexOfObject(nil));
list.Exchange(0, 2);
PrintLn(list.CommaText, ' ', list.IndexOfObject(b));
list.Move(2, 0);
PrintLn(list.CommaText, ' ', list.Objects[0] = b);
list.Objects[1] := a;
PrintLn(list.IndexOfObject(a));

// The operators and the rest of the members.
list += 'third';
PrintLn('THIRD' in list, ' ', list.Contains('fourth'));
list -= 'Third';
list.Remove('absent');
PrintLn(list.CommaText, ' ', list.Count, ' ', list.GetCount);
list.AddStrings(list);
PrintLn(list.CommaText);
list.Delete(0);
list.Insert(5, 'end');
PrintLn(list.Get(0), ' ', list.GetStrings(4), ' ', list.Strings[5], ' ', list.IndexOf('end'));
