PrintLn('the page stays as it was');
