unit LoopB;

interface

uses LoopA;

implementation

end.
