uses LoopA;
