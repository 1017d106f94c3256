// A macro's own TEditorApi is attached to no page: reading its notation works, the page does not.
var own := TEditorApi.Create;
PrintLn(own.Notation);
var none: TRegExApi;
try none.Match('a', 'a', False, False); except on e: Exception do PrintLn(e.Message); end;
own.GetLine(1);
