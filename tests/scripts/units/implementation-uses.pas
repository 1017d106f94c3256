// Ping uses Pong from its implementation while Pong uses Ping from its interface.
uses Ping;

PrintLn(Serve);
