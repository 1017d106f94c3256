uses Counters;

Hidden;
