// An include that includes itself is stopped.
{$I 'loop.inc'}
