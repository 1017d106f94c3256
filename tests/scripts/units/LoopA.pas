unit LoopA;

interface

uses LoopB;

implementation

end.
