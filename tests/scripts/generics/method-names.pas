// A method body repeats the generic's parameter names.
type TPair<K; V> = class
  procedure A;
  procedure B;
  procedure C;
end;

procedure TPair<K, V>.A;
begin
end;

procedure TPair<K, W>.B;
begin
end;

procedure TPair.C;
begin
end;
