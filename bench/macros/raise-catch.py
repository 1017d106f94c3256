class EStep(Exception):
    pass

def fail(n):
    raise EStep('step')

def main():
    caught = 0
    for i in range(1, 100001):
        try:
            fail(i)
        except EStep:
            caught += 1
    print(caught)

main()
