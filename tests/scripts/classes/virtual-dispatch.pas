// Virtual methods go through the object's class; static ones through the variable's type.
type
  TShape = class
    FName: String;
    constructor Create(name: String);
    function Area: Float; virtual;
    function Describe: String;
    function Kind: String;
  end;
  TSquare = class(TShape)
    FSide: Float;
    constructor Create(side: Float);
    function Area: Float; override;
    function Kind: String;
  end;
  TCube = class(TSquare)
    function Area: Float; override;
  end;

constructor TShape.Create(name: String);
begin
  FName := name;
end;

function TShape.Area: Float;
begin
  Result := 0;
end;

function TShape.Describe: String;
begin
  Result := FName + ' ' + FloatToStr(Area) + ' ' + Kind;
end;

function TShape.Kind: String;
begin
  Result := 'shape';
end;

constructor TSquare.Create(side: Float);
begin
  inherited Create('square');
  FSide := side;
end;

function TSquare.Area: Float;
begin
  Result := FSide * FSide;
end;

function TSquare.Kind: String;
begin
  Result := 'square';
end;

function TCube.Area: Float;
begin
  Result := 6 * inherited Area;
end;

var shapes: array of TShape;
shapes.Add(TShape.Create('plain'));
shapes.Add(TSquare.Create(3));
shapes.Add(TCube.Create(2));
for var s in shapes do
  PrintLn(s.ClassName + ': ' + s.Describe);

var sq: TSquare := TSquare(shapes[2]);
PrintLn(sq.Kind);
PrintLn(shapes[2].Kind);
PrintLn(shapes[2] is TSquare);
PrintLn(shapes[1] is TCube);
PrintLn((shapes[2] as TSquare).FSide);
PrintLn(shapes[0] = shapes[0]);
PrintLn(shapes[0] <> shapes[1]);
PrintLn(sq.ClassParent.ClassName);
PrintLn(TObject.ClassParent = nil);
var c: TShape := nil;
PrintLn(c is TShape);
PrintLn(c = nil);
sq := shapes[0] as TSquare;
