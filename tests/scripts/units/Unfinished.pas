unit Unfinished;

interface

procedure Promised;

implementation

end
