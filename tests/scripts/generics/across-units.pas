// A generic declared in a unit: a specialisation made in the unit's interface gets the method
// bodies read later in its implementation, and the program makes specialisations of its own.
uses GenericStack;

var numbers := TStack<Integer>.Create;
numbers.Push(1);
numbers.Push(2);
while not numbers.Empty do
  PrintLn(numbers.Pop);
PrintLn(Shared.Pop);
PrintLn(Shared.Empty);
var own: GenericStack.TStack<Float> := new TStack<Float>;
own.Push(0.5);
PrintLn(own.Pop);
