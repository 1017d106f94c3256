type
  TBase = class
    procedure Plain;
    procedure Hook; virtual;
    procedure Hole; virtual; abstract;
    procedure Lonely; abstract;
    function Value: Integer; virtual;
    constructor Make; default;
    constructor Build; default;
    procedure Stop; virtual; final;
  end;
  TSealed = class sealed
  end;
  TChild = class(TBase)
    procedure Plain; override;
    procedure Hook;
    procedure Missing; override;
    function Value: String; override;
    procedure Other; reintroduce;
  end;
  TLeaf = class(TSealed)
  end;
  TWrong = class(Integer)
  end;

procedure TBase.Plain; begin end;
procedure TBase.Hook; begin end;
procedure TBase.Hole; begin end;
function TBase.Value: Integer; begin Result := 1; end;
constructor TBase.Make; begin end;
constructor TBase.Build; begin end;
procedure TBase.Stop; begin end;
function TBase.Plain: Integer; begin end;
