uses Broken;
