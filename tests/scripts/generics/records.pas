// Generic records with two parameters, methods, and a record that holds an array of itself.
type
  TPair<K, V> = record
    Key: K;
    Value: V;
    function Text: String;
  end;

function TPair<K, V>.Text: String;
begin
  Result := VarToStr(Key) + '=' + VarToStr(Value);
end;

type
  TTree<T> = record
    Value: T;
    Children: array of TTree<T>;
    function Count: Integer;
  end;

function TTree<T>.Count: Integer;
begin
  Result := 1;
  for var i := 0 to Children.High do
    Result += Children[i].Count;
end;

var p: TPair<String, Integer>;
p.Key := 'width';
p.Value := 80;
PrintLn(p.Text);
var q := p;
q.Value := 1;
PrintLn(p.Text + ' ' + q.Text);
var r: TPair<Integer, Boolean>;
PrintLn(r.Text);

function Leaf(text: String): TTree<String>;
begin
  Result.Value := text;
end;

var t: TTree<String>;
t.Children.Add(Leaf('a'));
t.Children.Add(Leaf('b'));
t.Children[1].Children.Add(Leaf('leaf'));
PrintLn(t.Count);
PrintLn(t.Children[1].Children[0].Value);
