! Writes read_table.txt: formatted and list-directed reads from a sequential file, as GNU Fortran
! does them.
!   gfortran -o /tmp/make_read_table make_read_table.f90 && /tmp/make_read_table > read_table.txt
! Each case writes its records to a file ("~" separates records), reads the items under the format
! (a format of "*" is a list-directed read) once, then reads the next record with "(A)"; "`" in a record stands for a blank, so that a
! record may end in blanks. Each line of the output:
!   format|types|records|iostat|message|value|...|next record or <end>|
! types: one letter per item: i 4-byte integer (77 before the read), j 8-byte integer (77),
! r 4-byte real (-7.0), d 8-byte real (-7.0), l logical (true), a text of 5 (zzzzz), c text of 1 (z).
! Reals are given by their bits in hexadecimal; "~" stands for a line end in a message.
program make_read_table
  implicit none
  character(len=60) :: cases(2, 0:400)
  integer :: n, i
  n = 0
  ! Integers: blanks, signs, BN/BZ, commas, overflow, errors.
  call add('(I5)', 'i', '   42')
  call add('(I5)', 'i', '42')
  call add('(I5)', 'i', '  -42  ')
  call add('(I5)', 'i', ' + 42')
  call add('(I5)', 'i', '1 2 3')
  call add('(BZ,I5)', 'i', '1 2 3')
  call add('(BZ,I5)', 'i', '12')
  call add('(BN,I5)', 'i', '12')
  call add('(I5)', 'i', '     ')
  call add('(I5)', 'i', '')
  call add('(I5)', 'i', '  -  ')
  call add('(I5)', 'i', '  1x3')
  call add('(I5)', 'i', ' 1.0 ')
  call add('(I5)', 'i', '--1')
  call add('(I5)', 'i', '1-')
  call add('(I3)', 'i', '12345')
  call add('(I11)', 'i', ' 2147483647')
  call add('(I11)', 'i', '-2147483648')
  call add('(I11)', 'i', ' 2147483648')
  call add('(I11)', 'i', '-2147483649')
  call add('(I20)', 'j', '-9223372036854775808')
  call add('(I20)', 'j', '9223372036854775808')
  call add('(I5.3)', 'i', '   42')
  call add('(I5)', 'i', '  -``')
  call add('(I3)', 'i', ' + ')
  call add('(I3)', 'i', '12`')
  call add('(BZ,I3)', 'i', '12`')
  call add('(3I3)', 'iii', '  1  2  3')
  call add('(3I3)', 'iii', '1,2,3')
  call add('(3I5)', 'iii', ' 1 ,  2,3')
  call add('(3I5)', 'iii', ',,7')
  call add('(2I3)', 'iii', '  1  2~  3  4')
  call add('(I3)', 'iii', '1~2~3')
  call add('(3I3)', 'iii', '1~2~3')
  call add('(I2,I2)', 'ii', '1')
  call add('(I5)', 'i', '1'//char(9)//'2')
  ! Reals under F, E, ES, EN, D and G: implied decimals, exponents, the scale factor, blanks.
  call add('(F5.2)', 'r', '  125')
  call add('(F5.2)', 'r', ' 1E+`')
  call add('(F5.2)', 'r', '1.5E`')
  call add('(F5.2)', 'r', ' -```')
  call add('(F5.2)', 'r', '1.5``')
  call add('(BZ,F5.2)', 'r', '1.5``')
  call add('(BZ,F5.2)', 'r', '15```')
  call add('(F8.2)', 'r', '1.0e39')
  call add('(F8.2)', 'r', '-1.e39')
  call add('(F8.2)', 'r', '1.e-50')
  call add('(F8.2)', 'd', '1.e309')
  call add('(F8.2)', 'r', '+Inf')
  call add('(F8.2)', 'r', 'inf```')
  call add('(F8.2)', 'r', 'nan(12)')
  call add('(F8.2)', 'r', 'Inf 1')
  call add('(F8.2)', 'r', '1.5e+99999')
  call add('(F8.2)', 'r', '1.5e2.1')
  call add('(F8.2)', 'r', '1.5e2x')
  call add('(F8.2)', 'r', '1.5e+-2')
  call add('(F5.2)', 'r', '1.25')
  call add('(F5.2)', 'r', ' 1.2 ')
  call add('(BZ,F5.2)', 'r', ' 1.2 ')
  call add('(BZ,F5.2)', 'r', '1 2 5')
  call add('(F5.2)', 'r', '1 2 5')
  call add('(F5.0)', 'r', '   12')
  call add('(F8.2)', 'r', '  1.5E2')
  call add('(F8.2)', 'r', '  15E2')
  call add('(F8.2)', 'r', '  15E+2')
  call add('(F8.2)', 'r', '  15+2')
  call add('(F8.2)', 'r', '  15-2')
  call add('(F8.2)', 'r', '  15D-2')
  call add('(F8.2)', 'r', '  15d2')
  call add('(F8.2)', 'r', '  15Q2')
  call add('(F8.2)', 'r', '  15E 2')
  call add('(BZ,F8.2)', 'r', '  15E 2')
  call add('(F8.2)', 'r', '1.5E')
  call add('(F8.2)', 'r', '1E+')
  call add('(F8.2)', 'r', 'E2')
  call add('(F8.2)', 'r', '.')
  call add('(F8.2)', 'r', '-.')
  call add('(F8.2)', 'r', '-')
  call add('(F8.2)', 'r', '1.2.3')
  call add('(F8.2)', 'r', '1.5x')
  call add('(F8.2)', 'r', '  -0.0')
  call add('(F8.2)', 'r', '    -0')
  call add('(F8.2)', 'r', '        ')
  call add('(F8.2)', 'r', '')
  call add('(F8.2)', 'r', 'Inf')
  call add('(F8.2)', 'r', ' -Inf')
  call add('(F8.2)', 'r', 'Infinity')
  call add('(F8.2)', 'r', '  nan')
  call add('(F8.2)', 'r', 'NaN()')
  call add('(F8.2)', 'r', 'Infx')
  call add('(F8.2)', 'r', '1e39')
  call add('(F8.2)', 'r', '1e-50')
  call add('(F8.2)', 'r', '.1')
  call add('(F10.2)', 'd', '.1')
  call add('(F30.2)', 'r', '1.00000005960464477539')
  call add('(F30.2)', 'r', '1.000000059604644775391')
  call add('(F30.2)', 'd', '0.1000000000000000055511151231257827')
  call add('(2PF8.2)', 'r', '   125')
  call add('(2PF8.2)', 'r', '  1.25')
  call add('(2PF8.2)', 'r', '  1.25E0')
  call add('(-2PF8.2)', 'r', '  1.25')
  call add('(1PE10.3)', 'r', '  1.25')
  call add('(E10.3)', 'r', '  0.125E+01')
  call add('(E10.3)', 'r', '     12345')
  call add('(ES10.3)', 'r', '  1.25E-1')
  call add('(EN10.3)', 'r', '  125E-3')
  call add('(D10.3)', 'd', '  1.25D+01')
  call add('(G10.3)', 'r', '  1.25')
  call add('(G10.3)', 'd', '     125')
  call add('(E10.3E3)', 'r', '1.5E+003')
  call add('(F5.2,F5.2)', 'rr', '1.5,2.5')
  call add('(2F5.1)', 'rd', ' 1.5  2.5')
  call add('(F3.1)', 'r', '12345')
  ! Logicals.
  call add('(L3)', 'l', '  F')
  call add('(L3)', 'l', ' T ')
  call add('(L5)', 'l', '.true')
  call add('(L5)', 'l', '.f   ')
  call add('(L5)', 'l', ' fals')
  call add('(L5)', 'l', 'tx')
  call add('(L3)', 'l', ' x ')
  call add('(L3)', 'l', '   ')
  call add('(L3)', 'l', ' . ')
  call add('(L1)', 'l', 't')
  call add('(L2,L2)', 'll', 'T,F')
  call add('(L)', 'l', 'T')
  ! Texts with and without a width.
  call add('(A)', 'a', 'hello world')
  call add('(A)', 'a', 'hi')
  call add('(A3)', 'a', 'hello')
  call add('(A8)', 'a', 'abcdefgh')
  call add('(A5)', 'a', 'ab,cd')
  call add('(A)', 'c', 'xyz')
  call add('(A2)', 'c', 'xy')
  call add('(A,A)', 'aa', 'abcdefghij')
  call add('(A2,A)', 'aa', 'abcdefghij')
  call add('(2A3)', 'aa', 'abcdef')
  call add('(A)', 'a', '')
  call add('(A8)', 'a', 'abc')
  call add('(A8)', 'a', 'abcdef')
  call add('(A3)', 'a', 'a')
  call add('(G0)', 'a', 'abcdef')
  call add('(G5)', 'a', 'ab')
  ! Positioning: X, T, TL, TR, "/" and the short record.
  call add('(2X,I3)', 'i', '  123')
  call add('(T3,I2)', 'i', '12345')
  call add('(T4,I2,TL4,I2)', 'ii', '123456')
  call add('(I2,TR2,I2)', 'ii', '123456')
  call add('(I2,TL5,I2)', 'ii', '123456')
  call add('(T10,I2)', 'i', '12345')
  call add('(5X,A)', 'a', 'abcdefghijk')
  call add('(I2/I2)', 'ii', '12~34')
  call add('(I2//I2)', 'ii', '12~34~56')
  call add('(I2,2/,I2)', 'ii', '12~34~56')
  call add('(I2/)', 'i', '12~34~56')
  call add('(I2/)', 'i', '12')
  call add('(I2,/,/)', 'i', '12~34')
  call add('(/I2)', 'i', '12~34~56')
  call add('(I2/I2)', 'ii', '12')
  call add('(I5,I5)', 'ii', '   1')
  call add('(I2,:,I2)', 'i', '1234')
  call add('(I2,5X)', 'i', '12~34')
  call add('(I2,F4.1,A)', 'ira', '12 1.5hello')
  call add('(A,I2)', 'ai', 'abcdefgh12')
  call add('(3(I1,1X))', 'iii', '1 2 3')
  call add('(I1,2(I2))', 'iiiii', '1 2 3~4 5 6~7')
  call add('(2(I2,I1))', 'iiiii', '123456~789')
  call add('(I2,(I1))', 'iiiii', '123~45~6')
  call add('(i4,2X,i8,2X,i2,2X,i2,2X,i2)', 'iiiii', '1234  12345678  12  34  56')
  call add('(i4,2X,i8,2X,i2,2X,i2,2X,i2)', 'iiiii', '  12        34   1   2   3')
  call add('(i4,2X,i8,2X,i2,2X,i2,2X,i2)', 'iiiii', '  12        34')
  ! Scale factor and sign modes that last; the colon.
  call add('(2P,F5.2,F5.2)', 'rr', '  125  125')
  call add('(2P,F5.2,0P,F5.2)', 'rr', '  125  125')
  call add('(SP,I3)', 'i', ' +5')
  ! Format errors, type mismatches, the end of the file.
  call add('(I3,"ab")', 'i', '123ab')
  call add('(I0)', 'i', '12')
  call add('(F0.2)', 'r', '1.25')
  call add('(A0)', 'a', 'abc')
  call add('(E0.3)', 'r', '1')
  call add('(ES0.3)', 'r', '1')
  call add('(D0.3)', 'd', '1')
  call add('(G0.3)', 'r', '1')
  call add('(G10.3)', 'i', '        12')
  call add('(G10.3)', 'l', '         T')
  call add('(G3.1)', 'a', 'abc')
  call add('(BZ,I3,BN,I3)', 'ii', '1 2 3 ')
  call add('(Q3)', 'i', '123')
  call add('(I3)', 'r', '123')
  call add('(F5.1)', 'i', '123')
  call add('(I3)', 'l', '  1')
  call add('(I3)', 'a', 'abc')
  call add('(X)', 'i', '123')
  call add('(I5)', 'i', '<end>')
  call add('(I2/I2)', 'ii', '<end>')
  call add('(I5)', 'ii', '1')
  ! List-directed reads: separators, quotes, nulls, the value after a failed conversion.
  call add('*', 'iii', '1;2;3')
  call add('*', 'iii', '1 ; 2 ;3')
  call add('*', 'iii', '1;;3')
  call add('*', 'rr', '1.5;2.5')
  call add('*', 'aa', 'ab;cd ef')
  call add('*', 'aa', '''ab;cd'' ef')
  call add('*', 'i', '''12''')
  call add('*', 'j', '"12"')
  call add('*', 'r', '''1.5''')
  call add('*', 'd', '"1.5"')
  call add('*', 'l', '''T''')
  call add('*', 'ii', '1 ''2''')
  call add('*', 'a', '''ab''cd')
  call add('*', 'aa', '''ab''cd ef')
  call add('*', 'aa', '''ab'',cd')
  call add('*', 'aa', '''ab''/cd')
  call add('*', 'aa', '''ab''  cd')
  call add('*', 'a', '''ab')
  call add('*', 'aa', '''ab')
  call add('*', 'a', '''ab~cd''')
  call add('*', 'a', '''ab''''')
  call add('*', 'a', '"it""s"')
  call add('*', 'a', '''a"b''')
  call add('*', 'aa', '2*''ab''')
  call add('*', 'a', '''2*x''')
  call add('*', 'aa', '2*''ab''cd')
  call add('*', 'iii', '1 ;~;5')
  call add('*', 'ii', '~,5')
  call add('*', 'ii', '``~,5')
  call add('*', 'iii', '1~,5')
  call add('*', 'iii', '1,~,5')
  call add('*', 'iii', ',5')
  call add('*', 'iii', ', ,5')
  call add('*', 'ii', '~~5 6')
  call add('*', 'i', 'x')
  call add('*', 'ii', '1 x')
  call add('*', 'i', '1.5')
  call add('*', 'i', '12x')
  call add('*', 'i', '99999999999')
  call add('*', 'r', 'x')
  call add('*', 'r', '1.5x')
  call add('*', 'r', '1.5.')
  call add('*', 'd', 'T')
  call add('*', 'rr', '1.5 x')
  call add('*', 'l', 'x')
  call add('*', 'l', '.x')
  call add('*', 'll', 'T x')
  call add('*', 'llll', '.t. .false. true f')
  call add('*', 'a', 'abc,def')
  call add('*', 'aa', 'abc,def')
  call add('*', 'aa', 'ab/cd')
  call add('*', 'rrr', '3*1.5')
  call add('*', 'rr', 'Infinity NaN')
  call add('*', 'dd', '-inf 1.5d0')
  call add('*', 'iii', '1 2 / 3')
  call add('*', 'iii', '1,2,')
  call add('*', 'iii', '1,2,~3')
  call add('*', 'iii', '2*~3')
  call add('*', 'iii', '1'//char(9)//'2'//char(9)//'3')
  call add('*', 'ii', '+5 -6')
  call add('*', 'i', '- 5')
  call add('*', 'ai', 'abc 5')
  call add('*', 'ia', '5 abc')
  call add('*', 'ia', '5,')
  call add('*', 'ii', '<end>')
  do i = 1, n
    call run(trim(cases(1, i)), trim(cases(2, i)))
  end do
contains
  subroutine add(f, types, records)
    character(len=*), intent(in) :: f, types, records
    n = n + 1
    cases(1, n) = f // '|' // types
    cases(2, n) = records
  end subroutine

  subroutine run(ft, records)
    character(len=*), intent(in) :: ft, records
    character(len=:), allocatable :: f, types, recs
    character(len=200) :: msg, nextrec
    character(len=1000) :: line
    integer :: p, q, ios, ios2, k
    integer(4) :: vi(6)
    integer(8) :: vj(6)
    real(4) :: vr(6)
    real(8) :: vd(6)
    logical :: vl(6)
    character(len=5) :: va(6)
    character(len=1) :: vc(6)
    p = index(ft, '|')
    f = ft(1:p-1)
    types = ft(p+1:)
    vi = 77; vj = 77; vr = -7.0; vd = -7.0d0; vl = .true.; va = 'zzzzz'; vc = 'z'
    open (10, file='make_read_table.tmp', status='replace')
    recs = records
    do k = 1, len(recs)
      if (recs(k:k) == '`') recs(k:k) = ' '
    end do
    if (records /= '<end>') then
      p = 1
      do
        q = index(recs(p:), '~')
        if (q == 0) exit
        write (10, '(A)') recs(p:p+q-2)
        p = p + q
      end do
      write (10, '(A)') recs(p:)
    end if
    close (10)
    open (10, file='make_read_table.tmp', status='old')
    msg = ''
    select case (types)
    case ('i', 'ii', 'iii', 'iiiii')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) (vi(k), k = 1, len(types))
      else
        read (10, f, iostat=ios, iomsg=msg) (vi(k), k = 1, len(types))
      end if
    case ('j')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) vj(1)
      else
        read (10, f, iostat=ios, iomsg=msg) vj(1)
      end if
    case ('r', 'rr', 'rrr')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) (vr(k), k = 1, len(types))
      else
        read (10, f, iostat=ios, iomsg=msg) (vr(k), k = 1, len(types))
      end if
    case ('d', 'dd')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) (vd(k), k = 1, len(types))
      else
        read (10, f, iostat=ios, iomsg=msg) (vd(k), k = 1, len(types))
      end if
    case ('rd')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) vr(1), vd(2)
      else
        read (10, f, iostat=ios, iomsg=msg) vr(1), vd(2)
      end if
    case ('l', 'll', 'llll')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) (vl(k), k = 1, len(types))
      else
        read (10, f, iostat=ios, iomsg=msg) (vl(k), k = 1, len(types))
      end if
    case ('a', 'aa')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) (va(k), k = 1, len(types))
      else
        read (10, f, iostat=ios, iomsg=msg) (va(k), k = 1, len(types))
      end if
    case ('c')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) vc(1)
      else
        read (10, f, iostat=ios, iomsg=msg) vc(1)
      end if
    case ('ira')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) vi(1), vr(2), va(3)
      else
        read (10, f, iostat=ios, iomsg=msg) vi(1), vr(2), va(3)
      end if
    case ('ai')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) va(1), vi(2)
      else
        read (10, f, iostat=ios, iomsg=msg) va(1), vi(2)
      end if
    case ('ia')
      if (f == '*') then
        read (10, *, iostat=ios, iomsg=msg) vi(1), va(2)
      else
        read (10, f, iostat=ios, iomsg=msg) vi(1), va(2)
      end if
    case default
      stop 'unknown types'
    end select
    nextrec = ''
    read (10, '(A)', iostat=ios2) nextrec
    if (ios2 /= 0) nextrec = '<end>'
    close (10, status='delete')
    do k = 1, len_trim(msg)
      if (msg(k:k) == char(10)) msg(k:k) = '~'
    end do
    write (line, '(A,I0,A)') f // '|' // types // '|' // recs // '|', ios, '|' // trim(msg) // '|'
    do k = 1, len(types)
      select case (types(k:k))
      case ('i')
        write (line(len_trim(line)+1:), '(I0,A)') vi(k), '|'
      case ('j')
        write (line(len_trim(line)+1:), '(I0,A)') vj(k), '|'
      case ('r')
        write (line(len_trim(line)+1:), '(Z8.8,A)') vr(k), '|'
      case ('d')
        write (line(len_trim(line)+1:), '(Z16.16,A)') vd(k), '|'
      case ('l')
        write (line(len_trim(line)+1:), '(L1,A)') vl(k), '|'
      case ('a')
        write (line(len_trim(line)+1:), '(A)') '[' // va(k) // ']|'
      case ('c')
        write (line(len_trim(line)+1:), '(A)') '[' // vc(k) // ']|'
      end select
    end do
    write (*, '(A)') trim(line) // trim(nextrec) // '|'
  end subroutine
end program
