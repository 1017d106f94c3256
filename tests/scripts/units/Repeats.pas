unit Repeats;

interface

uses Counters;

implementation

uses Counters;

end.
