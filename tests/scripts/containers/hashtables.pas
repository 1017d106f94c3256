// Hash tables map keys to objects. A key put twice is stored twice and the newer value is found
// first, also after the table has grown; string keys compare as SameText does, integer keys on
// all 64 bits. The page's words are counted.
type
  TCount = class
    N: Integer;
  end;

var one := TCount.Create;
var two := TCount.Create;
one.N := 1;
two.N := 2;

var ints := TIntegerHashtable.Create;
PrintLn(ints.Size, ' ', ints.Capacity);
ints.Put(1, one);
ints.Put(4294967297, two);
ints.Put(-5, two);
PrintLn(TCount(ints.Get(1)).N, ' ', TCount(ints.Get(4294967297)).N, ' ', ints.Get(2) = nil, ' ', -5 in ints);
ints.Put(1, two);
PrintLn(TCount(ints.Get(1)).N);
for var k := 100 to 250 do ints.Put(k, one);
PrintLn(ints.Size, ' ', ints.Capacity);
ints.Put(300, one);
PrintLn(ints.Size, ' ', ints.Capacity, ' ', TCount(ints.Get(1)).N);
PrintLn(TCount(ints.RemoveKey(1)).N, ' ', TCount(ints.RemoveKey(1)).N, ' ', ints.RemoveKey(1) = nil, ' ', ints.HasKey(1));
ints.Clear;
PrintLn(ints.Size, ' ', ints.Capacity, ' ', ints.HasKey(4294967297));

var names := TStringHashtable.Create;
names.Put('Key', one);
names.Put('Дом', two);
PrintLn(names.HasKey('KEY'), ' ', 'key' in names, ' ', names.HasKey('ДОМ'), ' ', names.HasKey('Ke'));
PrintLn(TCount(names.Get('дом')).N, ' ', names.Size);

var words := TStringHashtable.Create;
var order := TStringList.Create;
for var line := 1 to Editor.LineCount do
  for var word in Editor.GetLine(line).Split(' ') do begin
    if word = '' then continue;
    if not words.HasKey(word) then begin
      words.Put(word, TCount.Create);
      order.Add(word);
    end;
    Inc(TCount(words.Get(word)).N);
  end;
Editor.Text := '';
for var i := 0 to order.Count - 1 do
  Editor.SetLine(i + 1, order[i] + ': ' + IntToStr(TCount(words.Get(order[i])).N));

// THashtable itself has no table: only its descendants make one.
var bare := THashtable.Create;
PrintLn(bare.Size);
