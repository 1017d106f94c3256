unit Something;

interface

implementation

end.
