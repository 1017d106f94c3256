// Without a window the dialogs print their text and take the default answer.
ShowMessage('Done: 3 lines changed');
var name := InputBox('Rename', 'New heading:', 'Notes');
PrintLn('Answer: ' + name);
