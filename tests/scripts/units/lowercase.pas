unit LowerCase;

interface

implementation

end.
