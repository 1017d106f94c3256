import re

def main():
    parts = []
    for i in range(120000):
        parts.append('Write to user' + chr(97 + i % 26) + '@example.com about the page.')
    page = '\r\n'.join(parts)
    result = re.sub(r'(\w+)@(\w+)\.com', r'\2 at \1', page)
    print(len(result))

main()
