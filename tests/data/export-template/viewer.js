// stand-in for the viewer script
