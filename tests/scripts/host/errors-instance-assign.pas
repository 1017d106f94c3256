// The instances are read-only.
Editor := nil;
RegEx := TRegExApi.Create;
