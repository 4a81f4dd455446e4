class First {}
	class\u0020Second { # }
class Third {}
