uses Unfinished;

Promised;
