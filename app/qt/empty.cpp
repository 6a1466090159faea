// keeps the front-end library non-empty while it is assembled
