const Size := 5;
