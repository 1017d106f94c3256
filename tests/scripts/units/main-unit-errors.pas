unit Errors;

interface

PrintLn('statement');
implementation
implementation

end
