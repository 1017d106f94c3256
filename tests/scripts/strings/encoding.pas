// Encoders for HTML, HTML attributes, JSON, CSS and XML.
var all := '<a href="x">Tom & Jerry''s' + #160 + 'é€</a>';
PrintLn(StrToHtml(all));
PrintLn(StrToHtmlAttribute('a1 Z-_.' + #9 + #10 + #126 + #255 + #256 + 'é'));
PrintLn(StrToJSON('say "hi" \ / ' + #8#9#10#12#13 + #1#31 + 'é€' + #$100));
PrintLn(StrToJSON(''));
PrintLn(StrToCSSText('a b#1' + 'é€'));
PrintLn(StrToXML(all));
Print(StrToJSON(StrToXML('a' + #1#8#9#10#11#12#13#14#31#32 + 'b'))); Print('|'); PrintLn(StrToXML('a' + #1#11#31 + 'b', 1));
var m := '<&''.>';
PrintLn(m.ToHtml + ' ' + m.ToHtmlAttribute + ' ' + m.ToJSON + ' ' + m.ToCSSText + ' ' + m.ToXML);
