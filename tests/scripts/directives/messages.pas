// Message directives, and switches that silence hints and warnings (the error at the end makes
// the compiler show them).
{$HINT 'a hint'}
{$WARNING 'a warning'}
{$HINTS OFF}
{$HINT 'silenced hint'}
{$HINTS ON}
{$HINT 'hint again'}
{$WARNINGS OFF}
{$WARNING 'silenced warning'}
{$WARNINGS ON}
{$HINTS maybe}
{$INCLUDE_ONCE 'shared.inc'}
{$INCLUDE_ONCE 'SHARED.inc'}
{$UNKNOWNTHING with arguments}
{$DEFINE}
PrintLn(1) {$I} PrintLn(2);
PrintLn({$I %NOSUCHITEM%});
{$ERROR 'an error of the macro'}
